#pragma once
// The 32 filter looks, in catalogue order: "BD1" is the identity, the others
// are colour grades built from the grading toolkit.
#include "ColorGrade.h"

#include <QString>
#include <vector>

struct FilterLook {
    QString resourceName;
    ColorGrade grade;
};

std::vector<FilterLook> filterLooks();
