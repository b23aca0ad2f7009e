/*
 * Parses unfolded iCalendar text into a component tree and writes it back. parse keeps a stack of
 * open components: BEGIN pushes one, END pops it into its parent or into the root, and any other
 * line becomes a property of the innermost open component. Lookup and removal match
 * case-insensitive names at one component's top level only. write emits BEGIN, the properties, the
 * children and END, recursing into each child.
 */
#include "core/util/ICalTextComponent.h"

#include <vector>

namespace brelvo {

std::optional<ICalTextComponent> ICalTextComponent::parse(const QString& text, QString* error) {
    auto fail = [&](const QString& message) -> std::optional<ICalTextComponent> {
        if (error) *error = message;
        return std::nullopt;
    };
    std::vector<ICalTextComponent> stack;
    std::optional<ICalTextComponent> root;
    // Splitting on LF and then chopping a trailing CR accepts both LF and CR LF line ends.
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        auto property = ICalTextProperty::parse(line);
        if (!property) return fail(QStringLiteral("Not a content line: ") + line.left(80));
        if (property->hasName(QStringLiteral("BEGIN"))) {
            // Nothing may follow the closed root: a BEGIN fails here, and an END or a property
            // fails below because the stack is empty.
            if (root) return fail(QStringLiteral("Text after the end of the calendar"));
            // Names are uppercased at BEGIN and END compares case-insensitively, so "END:vevent"
            // closes "BEGIN:VEVENT".
            stack.emplace_back(property->value().trimmed().toUpper());
            continue;
        }
        if (property->hasName(QStringLiteral("END"))) {
            if (stack.empty() || !stack.back().hasName(property->value().trimmed()))
                return fail(QStringLiteral("END without matching BEGIN: ") + property->value());
            ICalTextComponent done = std::move(stack.back());
            stack.pop_back();
            // Once the outermost component closes it becomes root; an inner one becomes the last
            // child of the component that encloses it.
            if (stack.empty()) root = std::move(done);
            else stack.back().components_.append(std::move(done));
            continue;
        }
        if (stack.empty()) return fail(QStringLiteral("Property outside a component: ") + property->name());
        stack.back().properties_.append(std::move(*property));
    }
    if (!stack.empty()) return fail(QStringLiteral("Missing END:") + stack.back().name());
    if (!root) return fail(QStringLiteral("No component"));
    return root;
}

ICalTextProperty* ICalTextComponent::property(const QString& name) {
    const qsizetype i = indexOfProperty(name);
    return i < 0 ? nullptr : &properties_[i];
}

const ICalTextProperty* ICalTextComponent::property(const QString& name) const {
    const qsizetype i = indexOfProperty(name);
    return i < 0 ? nullptr : &properties_[i];
}

// A negative from makes the loop start at a negative index.
qsizetype ICalTextComponent::indexOfProperty(const QString& name, qsizetype from) const {
    for (qsizetype i = from; i < properties_.size(); ++i)
        if (properties_[i].hasName(name)) return i;
    return -1;
}

void ICalTextComponent::removeProperties(const QString& name) {
    properties_.removeIf([&](const ICalTextProperty& p) { return p.hasName(name); });
}

qsizetype ICalTextComponent::indexOfComponent(const QString& name) const {
    for (qsizetype i = 0; i < components_.size(); ++i)
        if (components_[i].hasName(name)) return i;
    return -1;
}

QString ICalTextComponent::toString() const {
    QString out;
    write(out);
    return out;
}

void ICalTextComponent::write(QString& out) const {
    out += QStringLiteral("BEGIN:") + name_ + QStringLiteral("\r\n");
    for (const auto& p : properties_) {
        out += p.toString();
        out += QStringLiteral("\r\n");
    }
    for (const auto& c : components_) c.write(out);
    out += QStringLiteral("END:") + name_ + QStringLiteral("\r\n");
}

} // namespace brelvo
