#pragma once

#include "core/model/ProductVersion.h"

#include <QLabel>
#include <QPixmap>

namespace brelvo {

// The splash picture of the running product variant, named by the process property
// "brelvo.product"; no picture (and a 0 × 0 label) for a variant it does not know.
class ImageLabel : public QLabel {
    Q_OBJECT
public:
    // The variant argument is not consulted: the process property decides.
    explicit ImageLabel(ProductVersion version, QWidget* parent = nullptr);

    int getIconHeight() const { return image_.isNull() ? 0 : image_.height(); }
    int getIconWidth() const { return image_.isNull() ? 0 : image_.width(); }
    const QPixmap& image() const { return image_; }

private:
    QPixmap image_;
};

} // namespace brelvo
