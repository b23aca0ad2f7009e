#pragma once

#include "core/model/calendar/AbstractCalendar.h"

namespace brelvo {

// A local calendar; together with its sync sources it is a connector. Connectors are
// held through std::shared_ptr so their sources can point back to them.
class BrCalendar : public AbstractCalendar {
public:
    BrCalendar();
    explicit BrCalendar(const QString& name);
    // Copies everything but the default mark; the copy holds the very same source
    // objects as `other`.
    BrCalendar(const BrCalendar& other);
    BrCalendar& operator=(const BrCalendar& other) = delete;

    bool isDefault() const { return isDefault_; }
    void setDefault(bool value) { isDefault_ = value; }
    bool isFacebookEnabled() const { return facebookEnabled_; }
    void setFacebookEnabled(bool value) { facebookEnabled_ = value; }
    bool isFeatured() const { return featured_; }
    void setIsFeatured(bool value) { featured_ = value; }
    bool isModifiedSinceLastSync() const { return modifiedSinceLastSync_; }
    void setModifiedSinceLastSync(bool value) { modifiedSinceLastSync_ = value; }
    bool isSyncEnabled() const { return syncEnabled_; }
    void setSyncEnabled(bool value) { syncEnabled_ = value; }
    // True when any source shares the connector.
    bool isShared() const;

    // For log lines: "'name', sync=true" and then each source's text form in brackets,
    // one per line.
    QString toString() const override;

private:
    bool modifiedSinceLastSync_ = false;
    bool facebookEnabled_ = false;
    bool featured_ = false;
    bool syncEnabled_ = true;
    bool isDefault_ = false;
};

} // namespace brelvo
