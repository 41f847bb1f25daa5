#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/push/Push.h"

namespace game {

// Starts push messaging when its scene starts: after a passed dependency check it listens for
// the registration token and for messages, reports notification events to analytics, and
// opens the data values of a message whose notification the player tapped (http and https
// addresses only; any other value is refused with an error line).
class MessagingInitial : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<MessagingInitial>& t);

    void Start() override;
    // Unsubscribes both handlers, in every state.
    void OnDestroy() override;

    // Handles the service's token event.
    void OnTokenReceived(const std::string& sender, const sdk::TokenReceivedEventArgs& token);
    // Handles the service's message event (on the main thread).
    void OnMessageReceived(const std::string& sender, const sdk::MessageReceivedEventArgs& e);

private:
    // Opens a data value when it is a web address; refuses it with an error line otherwise.
    static void OpenLink(const std::string& value);

    int tokenSubscription_ = 0;
    int messageSubscription_ = 0;
};

}  // namespace game
