/*
 * Serves the current moment from a function-local optional that FixedClock sets and clears,
 * falling back to the machine's clock when it is empty.
 */
#include "db/clock.h"

#include <optional>

namespace lx {

namespace {
std::optional<QDateTime> &fixedMoment()
{
    // Created on first call and shared by every clock function and FixedClock.
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

namespace clock {

QDateTime now()
{
    const auto &fixed = fixedMoment();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

QTime time()
{
    return now().time();
}

} // namespace clock

FixedClock::FixedClock(const QDateTime &at)
{
    set(at);
}

FixedClock::FixedClock(const QDate &day, const QTime &time) : FixedClock(QDateTime(day, time)) {}

FixedClock::~FixedClock()
{
    fixedMoment().reset();
}

void FixedClock::set(const QDateTime &at)
{
    fixedMoment() = at;
}

} // namespace lx
