#pragma once
// Checks that named controls stand where the window was drawn, so a later
// layout change cannot move them unnoticed.
#include <QWidget>

#include <initializer_list>

struct DesignedPlace {
    const char* name;
    int left, top, width, height;  // twips, within the control's parent
};

void ExpectDesignedPlaces(const QWidget& window, std::initializer_list<DesignedPlace> places);
