/*
 * Converts event bindings between scene data and memory, and runs them. Read does the strict work
 * at load time: it resolves the target and checks the component, operation and argument against
 * the registry, so a misspelt entry is reported with its reason. InvokeAll later hands each
 * binding to that same registry.
 */
#include "core/event_list.h"

#include <string>

#include "platform/log.h"

namespace cc {

bool FieldCodec<Binding>::Read(Binding& out, const Value& v, FieldContext& ctx) {
    const Value* target = v.IsObject() ? v.Find("target") : nullptr;
    const Value* call = v.IsObject() ? v.Find("call") : nullptr;
    // A value that is not an object leaves both pointers null and fails here too. The dot test
    // guarantees that the two splits below find a position.
    if (!target || !target->IsString() || !call || !call->IsString() ||
        call->AsString().find('.') == std::string::npos) {
        ctx.error = "expected {\"target\": path, \"call\": \"Component.Operation\", \"arg\": n}";
        return false;
    }
    Binding b;
    b.path = target->AsString();
    // The split is at the first dot: "AgeSelect.AcceptBtn" gives "AgeSelect" and "AcceptBtn".
    b.component = call->AsString().substr(0, call->AsString().find('.'));
    b.operation = call->AsString().substr(call->AsString().find('.') + 1);
    // Presence is what counts: an "arg" of 0 is still an argument.
    if (const Value* a = v.Find("arg")) {
        if (!a->IsInteger()) {
            ctx.error = "\"arg\" is an integer";
            return false;
        }
        b.hasArgument = true;
        b.argument = static_cast<int>(a->AsNumber());
    }
    b.target = ctx.Resolve(b.path);
    if (!b.target) {
        ctx.error = "binding target '" + b.path + "' does not exist";
        return false;
    }
    const ComponentType* type = Registry::Global().Find(b.component);
    const OperationInfo* op = type ? type->Operation(b.operation) : nullptr;
    if (!op) {
        ctx.error = "no registered operation " + b.component + "." + b.operation;
        return false;
    }
    // Without a current world or a live target object this check is passed over; the operation
    // itself has already been found.
    Object* targetObject = World::Current() ? World::Current()->Get(b.target) : nullptr;
    if (targetObject && !Registry::Global().FindOn(*targetObject, b.component)) {
        ctx.error = "'" + b.path + "' has no component " + b.component;
        return false;
    }
    if (op->takesInt != b.hasArgument) {
        ctx.error = b.component + "." + b.operation +
                    (op->takesInt ? " takes an integer \"arg\"" : " takes no argument");
        return false;
    }
    // The output is written only after every check has passed, so a failed read leaves it
    // unchanged.
    out = std::move(b);
    return true;
}

Value FieldCodec<Binding>::Write(const Binding& b) {
    Value::Object o;
    Object* target = World::Current() ? World::Current()->Get(b.target) : nullptr;
    // A live target is written with its present path, which may differ from the one read;
    // otherwise the stored path is kept.
    o["target"] = target ? Value(target->Path()) : Value(b.path);
    o["call"] = Value(b.component + "." + b.operation);
    if (b.hasArgument) o["arg"] = Value(b.argument);
    return Value(std::move(o));
}

}  // namespace cc

namespace game {

void InvokeAll(const std::vector<cc::Binding>& list) {
    // A copy: a binding may load a scene or change the component that owns the list.
    std::vector<cc::Binding> copy = list;
    for (const cc::Binding& b : copy) {
        std::string error;
        if (!cc::Registry::Global().Run(b, &error)) cc::LogWarning("event: " + error);
    }
}

}  // namespace game
