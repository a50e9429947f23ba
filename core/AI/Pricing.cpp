/*
 * Turns a model list into a table of prices, carries that table to and from its stored JSON form,
 * and words a cost. Reading the list is lenient by entry, so a model without usable prices is left
 * out, while reading the stored form is all or nothing. The keys "input" and "output" are written
 * by encode() and asked for by decode(), so they must change together.
 */
#include "core/AI/Pricing.h"

#include <charconv>
#include <cmath>

#include "platform/json/Json.h"
#include "platform/text/NumberText.h"

namespace tarvi::Pricing {

namespace {

// A price text of the model list ("0.000003"), read whole; nothing for anything else.
std::optional<double> priceIn(const json::Value& pricing, const char* key) {
    const auto member = pricing.find(key);
    if (member == pricing.end() || !member->is_string()) return std::nullopt;
    const std::string& text = member->get_ref<const std::string&>();
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan", and it stops at the first character it cannot use, so "3
    // USD" gives 3 with an end short of the text. Both are refused here.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

PriceTable prices(std::string_view modelsBody) {
    const json::Value body = json::parseIfValid(modelsBody).value_or(json::Value());
    if (!body.is_object()) return {};
    const auto data = body.find("data");
    if (data == body.end() || !data->is_array()) return {};
    for (const json::Value& model : *data)
        if (!model.is_object()) return {};

    PriceTable table;
    for (const json::Value& model : *data) {
        const auto id = model.find("id");
        const auto pricing = model.find("pricing");
        if (id == model.end() || !id->is_string() || pricing == model.end() || !pricing->is_object()) continue;
        const auto input = priceIn(*pricing, "prompt");
        const auto output = priceIn(*pricing, "completion");
        if (!input || !output) continue;
        // A repeated id keeps the price of its last entry.
        table[id->get<std::string>()] = Price{*input, *output};
    }
    return table;
}

std::string about(std::optional<double> cost) {
    if (!cost || std::isnan(*cost)) return "";
    // Half a cent is the lowest cost that rounds to a whole one: 0.005 gives "about 1¢", 0.004
    // gives "under 1¢".
    if (*cost < 0.005) return "under 1¢";
    if (*cost < 1) {
        // Between 1 and 100 cents here, so the conversion cannot overflow.
        const auto cents = static_cast<int>(std::round(*cost * 100));
        return "about " + std::to_string(cents) + "¢";
    }
    return "about $" + NumberText::fixed(*cost, 2);
}

std::string encode(const PriceTable& table) {
    json::Value object = json::Value::object();
    for (const auto& [model, price] : table)
        object[model] = {{"input", json::number(price.input)}, {"output", json::number(price.output)}};
    return json::dump(object, json::Style::compact);
}

std::optional<PriceTable> decode(std::string_view text) {
    try {
        const json::Value value = json::parse(text);
        // An entry that fails to decode throws out of map(), so the whole table is given up.
        return json::Reader(value).map([](const json::Reader& price) {
            return Price{price["input"].number(), price["output"].number()};
        });
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

}  // namespace tarvi::Pricing
