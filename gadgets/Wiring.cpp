/*
 * Logs one error line of the form Type 'path' op: what (ignored), with a question mark for type
 * and path when who is null.
 */
#include "gadgets/Wiring.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace gadgets {

void Fault(const eng::Component* who, std::string_view op, std::string_view what) {
    std::string line(who ? who->TypeName() : std::string_view("?"));
    if (who) line += " '" + who->gameObject()->Path() + "'";
    line += " ";
    line += op;
    line += ": ";
    line += what;
    line += " (ignored)";
    eng::Log::Error(line);
}

}  // namespace gadgets
