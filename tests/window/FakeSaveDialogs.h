#pragma once
// Scripted save dialogs for window tests: no real modal dialog.

#include <QStringList>

#include <deque>
#include <functional>

#include "window/scheduling/SaveDialogs.h"

// Scripted save dialogs: paths and overwrite answers from queues, messages recorded.
class TFakeSaveDialogs final : public TSaveDialogs {
public:
  QString AskSavePath(QWidget*, const TSaveFileType& type, const QString& suggested) override {
    Suggested << suggested;
    Captions << type.Caption;
    if (OnAsk) OnAsk();
    if (Paths.empty()) return {};
    const QString path = Paths.front();
    Paths.pop_front();
    return path;
  }
  bool ConfirmOverwrite(QWidget*, const TSaveFileType&, const QString& path) override {
    Questions << path;
    const bool answer = !OverwriteAnswers.empty() && OverwriteAnswers.front();
    if (!OverwriteAnswers.empty()) OverwriteAnswers.pop_front();
    return answer;
  }
  void ShowSaveError(QWidget*, const QString& text) override { Errors << text; }

  std::deque<QString> Paths;
  std::deque<bool> OverwriteAnswers;
  QStringList Suggested, Captions, Questions, Errors;
  // Runs while the save dialog would be open.
  std::function<void()> OnAsk;
};
