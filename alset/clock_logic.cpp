/*
 * Maps a point on the clock face to an hour or minute by rounding its clockwise angle from 12
 * o'clock, and maps a time back to hand angles. FromHour24 folds any hour and minute into range,
 * so -1 becomes 23 and then 11 PM.
 */
#include "alset/clock_logic.h"

#include <cmath>

namespace bemo {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

double ClockAngle(double dx, double dy) {
    // atan2 of (x, -y): 0 at 12 o'clock, growing clockwise.
    double a = std::atan2(dx, -dy) * 180.0 / kPi;
    if (a < 0) a += 360.0;
    return a;
}

int ClockHourAt(double dx, double dy) {
    const int h = static_cast<int>(std::lround(ClockAngle(dx, dy) / 30.0));
    // Rounding can give 12 just left of 12 o'clock (angle 350° gives 11.67, which rounds to 12),
    // so the modulo turns it into 0.
    return h % 12;
}

int ClockMinuteAt(double dx, double dy) {
    const int m = static_cast<int>(std::lround(ClockAngle(dx, dy) / 6.0));
    return m % 60;
}

double HourHandAngle(int hour24, int minute) { return (hour24 % 12) * 30.0 + minute * 0.5; }

double MinuteHandAngle(int minute) { return minute * 6.0; }

ClockTime ClockTime::FromHour24(int hour24, int minute) {
    ClockTime t;
    hour24 = ((hour24 % 24) + 24) % 24;
    t.hour12 = hour24 % 12;
    t.pm = hour24 >= 12;
    t.minute = ((minute % 60) + 60) % 60;
    return t;
}

} // namespace bemo
