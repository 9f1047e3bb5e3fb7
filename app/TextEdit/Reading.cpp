// The editor's statistics sheet, read mode and its speech.
#include "app/TextEditViewController.h"

#include <thread>

#include "app/TextEdit/EditorAreas.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/NSStringExtras.h"

// ---- statistics ---------------------------------------------------------------------------------

// The counts are kept in the text itself as it is edited (the same counts as
// pw::spaceSeparatedWordCount and pw::graphemeCount of its plain text), so a
// keystroke costs what it changes, not the length of the document.
void TextEditViewController::updateStatistics() {
  const NSAttributedString text = TextEditorView->attributedText();
  const NSInteger words = text.spaceSeparatedWordCount();
  const NSInteger characters = text.graphemeCount();
  StatisticsViewWordCount->setText(pw::decimalText(words));
  StatisticsViewCharCount->setText(pw::decimalText(characters));
  wordsCount = words;
  FileDescriptionLbl->setText(pw::detailsLineText(selectedFileDateTime.value_or(DateTimeMonth), words));
}

void TextEditViewController::openStatistics() {
  StatisticsViewBack->setHidden(false);
  StatisticsView->setHidden(false);
  updateStatistics();
}

void TextEditViewController::StatisticsViewOkBt_(const Ref<UIButton>& /*sender*/) { hideContainer(StatisticsViewBack); }

// ---- read mode and speech -----------------------------------------------------------------------

void TextEditViewController::openReadMode() {
  ReadModeViewTextView->setEditable(false);
  ReadModeViewTextView->setScrollEnabled(true);
  ReadModeViewBack->setHidden(false);
  ReadModeViewTextView->setAttributedText(TextEditorView->attributedText());
  ReadModeFileNameLbl->setText(FileNameLbl->text());
  ReadModeFileDetailsLbl->setText(FileDescriptionLbl->text());
}

void TextEditViewController::ReadModeViewCrossBT_(const Ref<UIButton>& /*sender*/) {
  ReadModeViewBack->setHidden(true);
  TextEditorView->becomeFirstResponder();
  stopSpeaking();
}

void TextEditViewController::ReadModeViewListionBt_(const Ref<UIButton>& /*sender*/) {
  if (!isSpeaking) {
    startSpeaking();
  } else {
    stopSpeaking();
  }
}

void TextEditViewController::startSpeaking() {
  // The document's own text is spoken, not the read-mode copy.
  const NSString text = TextEditorView->text();
  if (text.empty()) return;
  auto utterance = AVSpeechUtterance::speechUtteranceWithString(text);
  utterance->rate = 0.3f;
  speechSynthesizer->speakUtterance(std::move(utterance));
  isSpeaking = true;
  ReadModeViewListionBt->setSelected(true);
}

void TextEditViewController::stopSpeaking() {
  // A stopped utterance is reported as cancelled, not finished, so the
  // state is put back here.
  speechSynthesizer->stopSpeakingAtBoundary(AVSpeechBoundary::Immediate);
  isSpeaking = false;
  ReadModeViewListionBt->setSelected(false);
}

namespace {
// The process's main thread, which runs the run loop and every screen:
// static initialisation runs on it.
const std::thread::id mainThreadId = std::this_thread::get_id();
}  // namespace

void TextEditViewController::speechSynthesizer_didFinishSpeechUtterance_(
    AVSpeechSynthesizer& /*synthesizer*/, const std::shared_ptr<AVSpeechUtterance>& utterance) {
  // The report touches the screen's state and views, which live on the main
  // thread: a report from anywhere else is handled there, on a later turn.
  if (std::this_thread::get_id() != mainThreadId) {
    std::weak_ptr<TextEditViewController> weak = ref<TextEditViewController>();
    DispatchQueue::main().async([weak, utterance] {
      if (auto self = weak.lock()) {
        self->speechSynthesizer_didFinishSpeechUtterance_(*self->speechSynthesizer, utterance);
      }
    });
    return;
  }
  isSpeaking = false;
  ReadModeViewListionBt->setSelected(false);
}

// ---- names for the storyboard -------------------------------------------------------------------

void textedit::registerReading(Names& c) {
  c.outlet("StatisticsViewBack", &TextEditViewController::StatisticsViewBack);
  c.outlet("StatisticsView", &TextEditViewController::StatisticsView);
  c.outlet("StatisticsViewOkBt", &TextEditViewController::StatisticsViewOkBt);
  c.outlet("StatisticsViewWordCount", &TextEditViewController::StatisticsViewWordCount);
  c.outlet("StatisticsViewCharCount", &TextEditViewController::StatisticsViewCharCount);
  c.outlet("ReadModeViewBack", &TextEditViewController::ReadModeViewBack);
  c.outlet("ReadModeView", &TextEditViewController::ReadModeView);
  c.outlet("FileDescriptionView", &TextEditViewController::FileDescriptionView);
  c.outlet("ReadModeFileNameLbl", &TextEditViewController::ReadModeFileNameLbl);
  c.outlet("ReadModeFileDetailsLbl", &TextEditViewController::ReadModeFileDetailsLbl);
  c.outlet("ReadModeViewCrossBT", &TextEditViewController::ReadModeViewCrossBT);
  c.outlet("ReadModeViewListionBt", &TextEditViewController::ReadModeViewListionBt);
  c.outlet("ReadModeViewTextView", &TextEditViewController::ReadModeViewTextView);
  c.action("ReadModeViewCrossBT:", &TextEditViewController::ReadModeViewCrossBT_);
  c.action("ReadModeViewListionBt:", &TextEditViewController::ReadModeViewListionBt_);
  c.action("StatisticsViewOkBt:", &TextEditViewController::StatisticsViewOkBt_);
}
