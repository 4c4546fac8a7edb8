#pragma once
class QApplication;

// Runs the program from the start-up window to the end of the event loop.
int RunTallyra(QApplication& app);
