// Push messages: the parser reads a message or says why not; a message it reads, written back
// as JSON, reads the same again (sender, data values in order, opened flag).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "sdk/push/Push.h"

namespace {

std::string Written(const sdk::PushMessage& message) {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto& [key, value] : message.data) data[key] = value;
    nlohmann::ordered_json document = {{"sender", message.from}, {"data", data}, {"opened", message.notificationOpened}};
    return document.dump();
}

bool Same(const sdk::PushMessage& a, const sdk::PushMessage& b) {
    return a.from == b.from && a.data == b.data && a.notificationOpened == b.notificationOpened;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::StartOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<sdk::PushMessage> message = sdk::Push::ParseMessage(fuzzsupport::Text(data, size), error);
    if (!message) {
        if (error.empty()) fuzzsupport::Fail("a refused message comes without a reason");
        return 0;
    }
    std::string again;
    std::optional<sdk::PushMessage> reread = sdk::Push::ParseMessage(Written(*message), again);
    if (!reread || !Same(*message, *reread)) fuzzsupport::Fail("a message written back does not read the same");
    return 0;
}
