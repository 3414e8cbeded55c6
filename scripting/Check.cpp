/*
 * Words the errors about wrong wiring: Checker reports through the load context, Fault through the
 * log.
 */
#include "scripting/Check.h"

#include "engine/assets/LoadContext.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace scripting {

void Checker::Problem(const char* field, std::string_view msg) {
    // The field name is lent to the context for one error, then restored so later errors are not
    // put down to this field.
    std::string saved = ctx_.field;
    ctx_.field = field;
    ctx_.Error(msg);
    ctx_.field = saved;
}

void Checker::Index(const char* field, int index, size_t size, const char* listField) {
    // With 3 entries, 0 to 2 pass while -1 and 3 are reported; an empty list has no valid index.
    if (index < 0 || size_t(index) >= size)
        Problem(field, std::to_string(index) + " is not an entry of '" + listField + "' (" + std::to_string(size) + " entries)");
}

void Fault(const eng::Component* who, std::string_view op, std::string_view what, std::string_view outcome) {
    std::string line(who ? who->TypeName() : std::string_view("?"));
    if (who && who->gameObject()) line += " '" + who->gameObject()->Path() + "'";
    line += " ";
    line += op;
    line += ": ";
    line += what;
    line += " (";
    line += outcome;
    line += ")";
    eng::Log::Error(line);
}

}  // namespace scripting
