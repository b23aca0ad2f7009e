#pragma once

#include "ui/core/listener/ActionListener.h"

namespace brelvo {

// Opens one web page in the browser on any command; addresses that are not http or
// https are refused and logged by the opener.
class URLActionListener : public ActionListener {
public:
    explicit URLActionListener(QString url) : url_(std::move(url)) {}
    void actionPerformed(const ActionEvent& event) override;
    const QString& url() const { return url_; }

private:
    QString url_;
};

} // namespace brelvo
