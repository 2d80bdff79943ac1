// Every warning Qt or the program prints while a test's object lives, kept for the test to judge;
// every message also goes on to where it went before.
#pragma once

#include <QString>
#include <QtGlobal>

#include <mutex>
#include <vector>

namespace lh {

class Warnings {
 public:
  Warnings() {
    current_ = this;
    previous_ = qInstallMessageHandler(&Warnings::take);
  }
  ~Warnings() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
  }
  Warnings(const Warnings&) = delete;
  Warnings& operator=(const Warnings&) = delete;
  std::vector<QString> all() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }

 private:
  static void take(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (current_ != nullptr && type != QtDebugMsg && type != QtInfoMsg) {
      const std::lock_guard<std::mutex> lock(current_->mutex_);
      current_->texts_.push_back(text);
    }
    if (current_ != nullptr && current_->previous_ != nullptr) current_->previous_(type, context, text);
  }
  static inline Warnings* current_ = nullptr;
  QtMessageHandler previous_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<QString> texts_;
};

}  // namespace lh
