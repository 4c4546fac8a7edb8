#pragma once
// The message box's pictures: one character in the mood of the message,
// drawn at any size. Picture 6 has no drawing (an empty bordered frame).
#include <QPixmap>
#include <QSize>

QPixmap PaintMood(int picture, QSize size);
