#pragma once

#include <QStringList>
#include <deque>
#include <vector>

#include "platform/ui/MessageBox.h"

namespace ui {

// For tests: while it lives, every message or question box is recorded and
// answered without showing anything. Answers are taken from the queue in
// order; with an empty queue a box gets its default button (the first button
// when it names none).
class MessageAnswerer {
  public:
    MessageAnswerer()
        : previous_(SetMessageHandler([this](const TMessageRequest& r) { return Answer(r); })) {}
    ~MessageAnswerer() { SetMessageHandler(std::move(previous_)); }
    MessageAnswerer(const MessageAnswerer&) = delete;
    MessageAnswerer& operator=(const MessageAnswerer&) = delete;

    void Queue(TModalResult answer) { answers_.push_back(answer); }

    const std::vector<TMessageRequest>& Requests() const { return requests_; }
    QStringList Texts() const {
        QStringList texts;
        for (const auto& r : requests_)
            texts << r.text;
        return texts;
    }

  private:
    TModalResult Answer(const TMessageRequest& request) {
        requests_.push_back(request);
        if (!answers_.empty()) {
            const TModalResult answer = answers_.front();
            answers_.pop_front();
            return answer;
        }
        if (request.defaultButton != TModalResult::None)
            return request.defaultButton;
        return request.buttons == TMsgButtons::Ok || request.buttons == TMsgButtons::OkCancel
                   ? TModalResult::Ok
                   : TModalResult::Yes;
    }

    TMessageHandler previous_;
    std::deque<TModalResult> answers_;
    std::vector<TMessageRequest> requests_;
};

}  // namespace ui
