/*
 * Connects the push service to this component and passes its messages on to the log, analytics and
 * the link opener. Start asks for the dependency check, and its callback adds the two
 * subscriptions whose ids OnDestroy later gives back. Each opened message goes from
 * OnMessageReceived through OpenLink, one data value at a time.
 */
#include "game/services/MessagingInitial.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebAddress.h"
#include "game/services/CustomAnalytics.h"

namespace game {

void MessagingInitial::Describe(engine::TypeBuilder<MessagingInitial>&) {}

void MessagingInitial::Start() {
    // The callbacks hold this reference instead of `this`, because they can run after the
    // component has gone; each one asks for the live object first.
    engine::Ref<MessagingInitial> self(this);
    sdk::Push::CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
        MessagingInitial* messaging = self.Get();
        // Subscribing once destruction has begun could leave handlers that OnDestroy no longer
        // removes.
        if (!messaging || messaging->IsBeingDestroyed()) return;
        if (status == sdk::DependencyStatus::Available) {
            messaging->tokenSubscription_ = sdk::Push::AddTokenReceived(
                [self](const std::string& sender, const sdk::TokenReceivedEventArgs& token) {
                    if (MessagingInitial* live = self.Get()) live->OnTokenReceived(sender, token);
                });
            messaging->messageSubscription_ = sdk::Push::AddMessageReceived(
                [self](const std::string& sender, const sdk::MessageReceivedEventArgs& e) {
                    if (MessagingInitial* live = self.Get()) live->OnMessageReceived(sender, e);
                });
            engine::Log::Error("Push messaging is ready for use.");
            return;
        }
        engine::Log::Error("Push messaging is not available and must not be used.");
        engine::Log::Error("Could not resolve all push messaging dependencies: " +
                           std::string(sdk::Push::StatusName(status)));
    });
}

void MessagingInitial::OnDestroy() {
    sdk::Push::RemoveMessageReceived(messageSubscription_);
    sdk::Push::RemoveTokenReceived(tokenSubscription_);
    // Zero is also the starting value, so the ids again read as not subscribed.
    messageSubscription_ = tokenSubscription_ = 0;
}

void MessagingInitial::OpenLink(const std::string& value) {
    // A message comes from outside: only a web address reaches the opener, never a file, a
    // script or something the opener could take for an option.
    if (!engine::WebAddress::IsWeb(value)) {
        engine::Log::Error("push: not opening \"" + value + "\": only http and https addresses are opened");
        return;
    }
    engine::Platform::OpenURL(value);
}

void MessagingInitial::OnTokenReceived(const std::string& /*sender*/, const sdk::TokenReceivedEventArgs& token) {
    engine::Log::Error("Received Registration Token: " + token.token);
}

void MessagingInitial::OnMessageReceived(const std::string& /*sender*/, const sdk::MessageReceivedEventArgs& e) {
    const sdk::PushMessage& message = e.message;
    engine::Log::Error("Received a new message from: " + message.from);
    std::string values = "[";
    // Joins the values without their keys: "a" and "b" are logged as "[a, b]".
    for (std::size_t i = 0; i < message.data.size(); ++i) values += (i ? ", " : "") + message.data[i].second;
    engine::Log::Error("Received a new message Data Value: " + values + "]");
    // Sent once for each message, whatever the number of data values; an empty message still
    // counts.
    CustomAnalytics::logNotificationOpened(message.notificationOpened ? "Notification_Opened" : "Notification_Received");
    for (const auto& [key, value] : message.data) {
        engine::Log::Error("Received a new message Data Value: " + value);
        // A message that was only received has its values logged but opens nothing. For an opened
        // message with two values, "Open_Click" is sent twice, and it is sent before OpenLink
        // checks the address, so a refused value counts as well.
        if (message.notificationOpened) {
            CustomAnalytics::logNotificationOpened("Click");
            OpenLink(value);
        }
    }
}

}  // namespace game
