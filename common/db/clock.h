#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace lx {

/// What the programs take as now: the machine's clock, or the moment a FixedClock holds while
/// one lives. Every rule and window that needs today asks here, so a test can put the program
/// on the last day of a month or of a year.
namespace clock {
QDateTime now();
QDate today();
QTime time();
} // namespace clock

/// Holds the clock at a moment while it lives; the machine's clock is back when it goes. For
/// tests; one at a time.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &at);
    explicit FixedClock(const QDate &day, const QTime &time = QTime(12, 0));
    ~FixedClock();
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

    /// Moves the held moment.
    void set(const QDateTime &at);
};

} // namespace lx
