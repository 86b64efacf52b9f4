// A scheduled pipe drawn: the colour of its row by class, and its profile
// along its length (the ground and the top of the pipe above, the cover over
// the bands of the class each cover needs below), for the schedule window.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "network/Schedule.h"

namespace tovrane {

// The row's background: the colour of its class as in the fill-height
// table, its own light blue for a pipe not scheduled; and the text on it.
QColor ScheduleRowColour(const TScheduleRow& row);
QColor ScheduleRowTextColour(const TScheduleRow& row);
// The colour of the class of a line of the totals.
QColor ScheduleTotalColour(const TScheduleTotal& total);

// Draws the profile into area at ppi pixels per inch (text 8 points): the
// title, the levels (when the ground is known) and the cover along the pipe
// over its class bands with the governing cover marked; a pipe without
// covers says why. False (a white area) when the area is too small.
bool DrawCoverProfile(QPainter& canvas, const QRect& area, double ppi, const TScheduleRow& row);
QImage CoverProfileImage(const TScheduleRow& row, int width, int height, double ppi);

}  // namespace tovrane
