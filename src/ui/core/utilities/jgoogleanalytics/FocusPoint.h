#pragma once

#include <QString>
#include <memory>

namespace brelvo {

// A named point of interest of a usage report, possibly under a parent; the report's
// title and path are the names of the chain from the top-most ancestor down.
class FocusPoint {
public:
    static constexpr const char* TITLE_SEPARATOR = "-";
    static constexpr const char* URI_SEPARATOR = "/";

    explicit FocusPoint(QString name, std::shared_ptr<FocusPoint> parent = nullptr);

    const QString& getName() const { return name_; }
    std::shared_ptr<FocusPoint> getParentFocusPoint() const { return parentFocusPoint_; }
    void setParentTrackPoint(std::shared_ptr<FocusPoint> parent) { parentFocusPoint_ = std::move(parent); }

    // The names, each form-encoded in UTF-8, joined with "-".
    QString getContentTitle() const;
    // The names, each form-encoded and preceded by "/".
    QString getContentURI() const;

    // Form encoding: letters, digits and ".-*_" stay, a blank becomes "+", every other
    // byte of the UTF-8 text becomes "%XX".
    static QString encode(const QString& text);

private:
    QString name_;
    std::shared_ptr<FocusPoint> parentFocusPoint_;
};

} // namespace brelvo
