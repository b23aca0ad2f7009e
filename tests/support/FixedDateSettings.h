#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace brelvo::test {

// While it lives the program runs in US English, its default zone is UTC and its clock
// stands at `now`; afterwards the C locale, the real clock and the default zone are back.
class FixedDateSettings {
public:
    explicit FixedDateSettings(const QDateTime& now);
    ~FixedDateSettings();
    Q_DISABLE_COPY(FixedDateSettings)
};

} // namespace brelvo::test
