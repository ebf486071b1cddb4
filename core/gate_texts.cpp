/*
 * Copies the gate's texts out of the message table for one language, with digit words taken from
 * ids GateDigit0 to GateDigit9; an id the table lacks appears as the id itself.
 */
#include "core/gate_texts.h"

#include <string>

#include "core/message_table.h"

pw::GateTexts GateTextsFor(const MessageTable& t, int language) {
    pw::GateTexts g;
    g.title = t.Get("GateTitle", language);
    g.why = t.Get("GateWhy", language);
    g.prompt = t.Get("GatePrompt", language);
    g.separator = t.Get("GateSeparator", language);
    g.tryAgain = t.Get("GateTryAgain", language);
    for (int d = 0; d < 10; ++d) g.digits[std::size_t(d)] = t.Get("GateDigit" + std::to_string(d), language);
    return g;
}
