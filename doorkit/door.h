// Door: one live session of the door kit. It owns the kit's copies of the session tables, the
// session globals, the caller's line and the local screen, and offers the operations the
// application uses: output, key input and the line editor, time keeping and the status rows,
// the sysop's keys, chat and shell, and the start and end of the session.
//
// The operations are spread over files by concern (door_output, key_input, line_editor,
// time_keeping, status_line, sysop_keys, sysop_chat, sysop_shell, door_start); they all work
// on this one object.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "doorkit/devices/platform.h"
#include "doorkit/emulation.h"
#include "doorkit/screen/local_screen_sink.h"
#include "doorkit/screen/text_screen.h"
#include "doorkit/session_tables.h"
#include "serial/line_port.h"

namespace pollwright {

class Door {
 public:
  // `screen` is the local display and `sink` the interpreter that draws into it; both outlive
  // the session.
  Door(Platform& platform, TextScreen& screen, LocalScreenSink& sink);
  ~Door();
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  // --- Start and exit -------------------------------------------------------------------
  // Starts the session from the application's tables on the back end `wanted` (Driver: the
  // driver when one answers, else the serial device; SerialDevice: the device itself) and
  // gives the back end settled: None for a local session (caller port 0).
  LineBackEnd DoorInit(const DoorText& texts, const DoorSettings& settings, LineBackEnd wanted);
  [[noreturn]] void DoorExit();
  void DoorSendRemote(std::string_view text);
  void DoorSendBell();

  // --- Output and cursor control --------------------------------------------------------
  void DoorPrint(std::string_view text);
  void DoorPrintLine(std::string_view text);
  void DoorPrintNoPoll(std::string_view text);
  // DoorPrint of each byte of `text` in turn: one print, and one time check, per byte.
  void DoorPrintEach(std::string_view text);
  // DoorGotoXY(row, column), then DoorPrintLine(text) or DoorPrintEach(text): how a screen
  // draws most of its lines and blanks its rows.
  void DoorPrintLineAt(int row, int column, std::string_view text);
  void DoorPrintEachAt(int row, int column, std::string_view text);
  void LocalPrint(std::string_view text);
  void DoorNewLines(std::int16_t n);
  void DoorEraseBack(std::int16_t n);
  void DoorGotoXY(int row, int column);
  void DoorCls();
  std::string DoorCentre(std::string_view text) const;

  // --- Key input and line editor --------------------------------------------------------
  std::string DoorInkey();
  std::int16_t DoorKeyWaiting();
  std::int16_t DoorWaitKey();
  std::string DoorGetKey();
  // The caller's answer at `prompt`, at most `maxLength` characters; a negative length asks
  // for the same length in upper case. A non-empty `fieldColour` paints the field first.
  std::string DoorInput(std::string_view prompt, std::string_view fieldColour,
                        std::int16_t maxLength);
  void DoorFlushInput();
  // DoorInkey over and over until it gives a key, giving the processor away between calls;
  // no inactivity limit (the time limit, carrier watch and sysop keys stay in force).
  std::string DoorWaitAnyKey();

  // --- Time keeping and status rows -----------------------------------------------------
  void DoorTimeSetup();
  void DoorPoll(int mode);
  void DoorStatusMessage(std::string_view text);
  // Before DoorInit: the status attribute comes from the application's table.
  void DoorStatusMessage(std::string_view text, const DoorSettings& applicationSettings);
  void ClearStatusRows();
  [[noreturn]] void DoorTimeOut();

  // --- Sysop keys, chat and shell -------------------------------------------------------
  void DoorSysopKeys();
  void DoorChat();
  void DoorHangUp();
  [[noreturn]] void DoorCarrierLost();
  // Clears the sysop's local screen only; nothing is sent to the caller.
  void ClearLocalScreen();
  // The application names the screen the caller is on ("Main menu", "Voting", ...), for the
  // sysop's list of running nodes.
  void DoorShowing(std::string_view screen) { showing_ = screen; }

  // --- Session state, read by the application and by tests -------------------------------
  Emulation EmulationMode() const { return emulation_; }
  // A local session has no caller: no line, so nothing to read, purge, drop or close.
  bool LocalMode() const { return backEnd_ == LineBackEnd::None; }
  LineBackEnd CommMode() const { return backEnd_; }
  std::int16_t PortNumber() const { return portNumber_; }
  std::int32_t TimeLimit() const { return timeLimit_; }
  std::int32_t StartSecond() const { return startSecond_; }
  const DoorText& KitText() const { return text_; }
  const DoorSettings& KitSettings() const { return settings_; }

 private:
  // One pass of giving the processor away: flush the line, draw the console, block until
  // input, a hang-up, or tick `wakeTick` (at the latest a minute on, a second on where the
  // carrier has to be polled).
  void WaitForInput(std::uint32_t wakeTick);
  // The tick at which door second `second` + `ahead` begins (at least one second on), or
  // kTicksPerDay when that is past midnight.
  static std::uint32_t WakeTickAfter(std::int32_t second, std::int32_t ahead);
  // The cursor move to (row, column), `text` and `end` as one print while no time check is
  // due; false, with nothing printed, when one is (or the emulation moves by other means).
  bool PrintMovedAsOne(int row, int column, std::string_view text, std::string_view end);
  // Sends what the line holds and draws the console, as of tick `tick`.
  void FlushAndPresent(std::uint32_t tick);
  // Tells the console what the call is doing, as of tick `tick`.
  void ReportNode(std::uint32_t tick);
  // FlushAndPresent when the tick count has moved on since the last time.
  void PresentIfDue(std::uint32_t tick);
  std::int32_t DoorSecond();
  void WaitTicks(int n);
  void RunShell();
  void WordWrapChatLine(std::string& line, const std::string& key);

  // Session core: output, time keeping, status rows, start and exit
  std::uint8_t StatusAttribute() const;
  // Blanks `row` in `attribute` and writes `text` centred on it (from column 1 when it is
  // 79 characters or longer).
  void WriteCentredRow(int row, std::string_view text, std::uint8_t attribute);
  // Door seconds since the set-up, across midnight, at door second `now`.
  std::int32_t ElapsedSeconds(std::int32_t now);
  void WriteMinutesField(std::int32_t secondsLeft);
  // Door seconds from a time check that found `secondsLeft` until the next one can show or
  // decide something new: the minutes field, the low-time warning, the time-out.
  std::int32_t SecondsUntilTimeChange(std::int32_t secondsLeft) const;
  void DrawStatusFields();
  LineBackEnd OpenLine(LineBackEnd wanted);
  [[noreturn]] void ReportOpenFailure(const std::string& error);
  // The second count of the last time check and the seconds of the midnights it has seen
  // pass, so the time used keeps counting after the tick count restarts at midnight.
  std::int32_t lastPollSecond_ = 0;
  std::int32_t midnightSeconds_ = 0;
  // The tick at which the routine time check next has something new to do, as of the last one.
  std::uint32_t TimeChangeTick() const;
  // What the last routine time check found: its door second and the seconds left.
  std::int32_t timeCheckSecond_ = 0;
  std::int32_t timeCheckLeft_ = 0;
  // The minutes field as last formatted, for the minutes it shows (formatted again only when
  // they change; the time check runs after every print).
  std::string minutesField_;
  std::int64_t minutesFormatted_ = std::numeric_limits<std::int64_t>::min();
  std::uint64_t minutesFieldRow_ = 0;  // the row's generation right after the field was written
  // What the routine time check depends on besides the session's fixed values: the tick
  // count, the last second polled, the last drawing of the console, the start the sysop's
  // keys move (the key that lets the low-time warning come again moves it too), and the
  // minutes row as written; equal to the last check's, it has nothing new to do.
  struct TimeCheck {
    std::uint32_t tick = 0;
    std::int32_t lastPollSecond = 0;
    std::uint32_t presentTick = 0;
    std::int32_t startSecond = 0;
    std::uint64_t minutesRow = ~std::uint64_t{0};  // no row has this generation: no check yet
    friend bool operator==(const TimeCheck&, const TimeCheck&) = default;
  };
  static constexpr int kMinutesRow = 25;  // the status row with the minutes field
  TimeCheck CurrentTimeCheck(std::uint32_t tick) const {
    return {tick, lastPollSecond_, lastPresentTick_, startSecond_,
            screen_.RowGeneration(kMinutesRow)};
  }
  // True when a routine time check at tick `tick` would have something new to do.
  bool TimeCheckDue(std::uint32_t tick) const { return CurrentTimeCheck(tick) != lastTimeCheck_; }
  // DoorPoll(0) at tick `tick`, read just before. It runs after every print, mostly within the
  // tick of the last one: with the same count and nothing else it looks at changed, it would
  // find and do what it did then, so only a check that is due is made.
  void RoutineTimeCheck(std::uint32_t tick) {
    if (TimeCheckDue(tick)) MakeTimeCheck(tick);
  }
  [[gnu::noinline]] void MakeTimeCheck(std::uint32_t tick);
  TimeCheck lastTimeCheck_;
  // End of session core

  // Key input and sysop state
  // Who typed the text whose colour was sent last in a chat.
  enum class ChatTypist { None, Sysop, Caller };
  // Carries out one sysop key as ReadLocalKey gives it (minus the scan code for Alt keys).
  void ActOnSysopKey(int key);
  // One pass of the chat loop; false when the sysop ended the chat. `pendingRemote` holds a
  // caller's byte that arrived in a pass the sysop also typed in, for the next pass.
  bool ChatPass(std::string& line, ChatTypist& typist, std::string& pendingRemote);
  // End of key input and sysop state

  Platform& platform_;
  TextScreen& screen_;
  LocalScreenSink& sink_;
  std::unique_ptr<LinePort> port_;

  DoorText text_;
  DoorSettings settings_;

  Emulation emulation_ = Emulation::Plain;
  // The caller's graphics value is not 0: the application's colours reached the caller, so
  // the exit sets them back, whatever sequences the emulation moves the cursor with.
  bool graphicsClaimed_ = false;
  LineBackEnd backEnd_ = LineBackEnd::None;
  std::int16_t portNumber_ = 0;
  std::int16_t idleLimit_ = 0;
  std::int32_t timeLimit_ = 0;
  std::int32_t startSecond_ = 0;
  std::int16_t lastTextRow_ = 0;
  bool lowTimeWarned_ = false;
  bool inShell_ = false;
  std::int32_t idleStartSecond_ = 0;
  bool multitaskerShadow_ = false;

  std::string kitBell_;
  std::string kitLineEnd_;
  std::string kitBackspace_;
  std::string kitRubout_;
  std::string kitFormFeed_;
  std::string kitEscape_;

  std::uint32_t lastPresentTick_ = 0;
  // For the sysop's tools: the screen the application named, the minutes the status line
  // shows, and the door second of the caller's last key.
  std::string showing_;
  std::int32_t minutesShown_ = 0;
  std::int32_t lastKeySecond_ = 0;
};

}  // namespace pollwright
