/*
 * Interface an event implements so that each stored filter kind can ask whether the event matches.
 * Each method takes the filter's value and the column to test.
 */
#pragma once

#include "core/model/filter/Column.h"

#include <QDateTime>
#include <QString>

namespace brelvo {

class AbstractPerson;

// What an event answers for a stored filter.
class Filterable {
public:
    virtual ~Filterable() = default;
    virtual bool filterBuddy(const AbstractPerson* person, Column column) const = 0;
    virtual bool filterTag(const QString& tag, Column column) const = 0;
    virtual bool filterText(const QString& text, Column column) const = 0;
    virtual bool filterTime(const QDateTime& time, Column column) const = 0;
};

} // namespace brelvo
