// Jumps, calls and returns between labels and scenario entries, and stopping the script.
#include "graphics/menu/menuman.h"
#include "scenario/core/scnplay.h"

TScnFlow TScnPlay::OpJump(const TScnRecord& record) {
  if (callsEnabled) ExecJump(record);
  return TScnFlow::Continue;
}

void TScnPlay::ExecJump(const TScnRecord& record) {
  std::string_view target = record.String(0);
  if (!target.empty() && target.front() == '!') {
    callStack.push_back(tagCALLDATA{currentFile, pc});
    target.remove_prefix(1);
  }
  Jump(target);
}

void TScnPlay::Jump(std::string_view target) {
  if (target.empty()) return;
  ForgetVoice();
  std::string_view label = target;
  if (target.front() == '@') {
    std::string_view rest = target.substr(1);
    const std::size_t colon = rest.find(':');
    const std::string file(rest.substr(0, colon));
    label = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // A missing entry leaves the position, the file name and the title as they were.
    if (!LoadEntry(file, true)) return;
    currentFile = file;
    if (chapterTitle.empty()) chapterTitle = currentFile;
    OnScenarioLoaded.Ask(0, currentFile);
    SetPaused(false);
    if (label.empty()) return;
  }
  SearchLabel(label);
}

TScnFlow TScnPlay::OpEnd(const TScnRecord&) {
  if (!callStack.empty() && callsEnabled && returnsEnabled)
    ReturnFromCall();
  else
    playState = psEnded;
  return TScnFlow::EndFrame;
}

void TScnPlay::ReturnFromCall() {
  ForgetVoice();
  bool resume_paused = false;
  if (callStack.empty()) {
    playState = psEnded;
    return;
  }
  tagCALLDATA frame = std::move(callStack.back());
  callStack.pop_back();
  if (frame.file.empty()) {
    // A marker frame: return through it to the frame below, staying paused.
    if (callStack.empty()) {
      playState = psEnded;
      return;
    }
    frame = std::move(callStack.back());
    callStack.pop_back();
    resume_paused = true;
  }
  // A missing entry drops the frame and changes nothing else.
  if (!LoadEntry(frame.file, false)) return;
  currentFile = frame.file;
  if (chapterTitle.empty()) chapterTitle = currentFile;
  pc = frame.returnPc;
  paused = resume_paused;
  if (resume_paused) {
    OnCallReturn.Fire(0);
    OnCallReturn.Clear();
  }
}

void TScnPlay::ClearCallStack() {
  callStack.clear();
}

void TScnPlay::Stop() {
  playState = psEnded;
  FreeAnimations();
  ClearLinks();
  ClearButtons();
  StopBgm();
  StopAllSe();
  StopVoice();
  FreeScriptMbfs();
  OnScriptEnd.Fire(0);
  running = false;
  scriptMenu.reset();
  scriptMenu2.reset();
  menuValue = 0;
  OnMenuValue.Fire(0);
}
