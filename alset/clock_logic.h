// The time editors' clock pop-up without its window: which hour or minute a
// point of the face stands for, where the hands point, and the 12-hour
// choice with its AM/PM captions.
#pragma once

namespace bemo {

// Points are relative to the face's centre, y growing downwards. Angles are
// in degrees clockwise from 12 o'clock.
double ClockAngle(double dx, double dy);
// The hour (0..11, 12 o'clock = 0) nearest to the direction of the point.
int ClockHourAt(double dx, double dy);
// The minute (0..59) nearest to the direction of the point.
int ClockMinuteAt(double dx, double dy);
// Angles of the hands for a time of day.
double HourHandAngle(int hour24, int minute);
double MinuteHandAngle(int minute);

// The clock's state: the hands give hour (0..11) and minute; the AM/PM
// choice gives the half of the day.
struct ClockTime {
    int hour12 = 0; // 0..11
    int minute = 0; // 0..59
    bool pm = false;
    static ClockTime FromHour24(int hour24, int minute);
    int Hour24() const { return hour12 + (pm ? 12 : 0); }
};

} // namespace bemo
