#pragma once

#include "core/dao/Database.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace brelvo {

// The bean container: serves the data-access objects by their ids ("eventDAOTarget", ...),
// each created on first lookup and then shared.
class ApplicationContext {
public:
    explicit ApplicationContext(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    template <class T>
    void registerBean(const std::string& id, std::function<std::shared_ptr<T>()> factory) {
        std::lock_guard<std::mutex> lock(mutex_);
        beans_.insert_or_assign(id, Bean{std::type_index(typeid(T)), [factory] { return std::static_pointer_cast<void>(factory()); }, nullptr});
    }

    // The bean `id` as T; throws std::out_of_range for an unknown id and
    // std::logic_error when the bean is not a T.
    template <class T>
    std::shared_ptr<T> getBean(const std::string& id) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = beans_.find(id);
        if (it == beans_.end()) throw std::out_of_range("No bean named '" + id + "' is defined");
        Bean& bean = it->second;
        if (bean.type != std::type_index(typeid(T))) throw std::logic_error("Bean '" + id + "' is not of the requested type");
        if (!bean.instance) bean.instance = bean.factory();
        return std::static_pointer_cast<T>(bean.instance);
    }

    bool containsBean(const std::string& id) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return beans_.count(id) > 0;
    }

    const std::shared_ptr<Database>& database() const { return database_; }

private:
    struct Bean {
        std::type_index type;
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
    };
    std::shared_ptr<Database> database_;
    mutable std::mutex mutex_;
    std::map<std::string, Bean> beans_;
};

} // namespace brelvo
