// SPDX-License-Identifier: MIT
#include "core/gate_texts.h"

#include <string>

#include "core/message_table.h"

pw::GateTexts GateTextsFor(const MessageTable& t, int language) {
    pw::GateTexts g;
    g.title = t.Get("GateTitle", language);
    g.why = t.Get("GateWhy", language);
    g.prompt = t.Get("GatePrompt", language);
    g.product = t.Get("GateProduct", language);
    g.tryAgain = t.Get("GateTryAgain", language);
    g.wait = t.Get("GateWait", language);
    // Only the numbers a question can use have words; the gate asks for no other.
    for (std::size_t n = 0; n < g.numbers.size(); ++n) {
        std::string id = "GateNumber" + std::to_string(n);
        g.numbers[n] = t.Has(id) ? t.Get(id, language) : std::string();
    }
    return g;
}
