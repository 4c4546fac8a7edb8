#pragma once
// Which mail transport this workstation uses: the question asked at the
// main window's first tick until it is answered, and from the Special menu
// at any time.
namespace mail {

// Asks the question; a chosen transport goes into the run-time state and
// the configuration file (with the mailer state settled at 666), and an
// open system mailer session is closed so the next message opens the chosen
// transport afresh. "Do not specify at this time", or a box closed without
// an answer, settles the state for this run only. A configuration file that
// cannot be written ends the program after its message.
void SpecifyMailerComponent();

} // namespace mail
