#pragma once

#include <QVariant>
#include <vector>

namespace brelvo {

class ObservableModel;

// Told by an editing model that it changed; `argument` says what ("UPDATE_TAG", a view
// pointer, or nothing).
class ModelObserver {
public:
    virtual ~ModelObserver() = default;
    virtual void update(ObservableModel* model, const QVariant& argument) = 0;
};

// The observer base of the contact editor's models: setters mark the model changed, and
// a notification reaches the observers only when something was marked since the last one.
class ObservableModel {
public:
    virtual ~ObservableModel() = default;

    // An observer already registered is not added twice. The model does not own it.
    void addObserver(ModelObserver* observer);
    void deleteObserver(ModelObserver* observer);
    int countObservers() const { return static_cast<int>(observers_.size()); }

    bool hasChanged() const { return changed_; }
    // Delivers `argument` when the model is marked changed (clearing the mark first).
    void notifyObservers(const QVariant& argument = QVariant());

protected:
    void setChanged() { changed_ = true; }
    void clearChanged() { changed_ = false; }

private:
    std::vector<ModelObserver*> observers_;
    bool changed_ = false;
};

} // namespace brelvo
