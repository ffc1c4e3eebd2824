// The title screens and the main menu: six choices drawn over the background of "main.dat",
// each running its screen to completion before the menu is drawn again.
#include <string>

#include "app/screens/poll_app.h"
#include "app/screens/poll_screens.h"
#include "app/screens/screen_file.h"
#include "app/screens/screen_steps.h"
#include "app/screens/work_area.h"

namespace pollwright {
namespace {

enum class MenuChoice { Add, Vote, Results, Info, List, Return };

struct MenuLine {
  int row;
  const char* key;
  const char* rest;
  MenuChoice choice;
};

constexpr MenuLine kMenuLines[] = {
    {7, "A", "dd A Topic", MenuChoice::Add},
    {9, "V", "ote On A Topic", MenuChoice::Vote},
    {11, "S", "ee Graph Of Votes", MenuChoice::Results},
    {13, "I", "nfo About This Program", MenuChoice::Info},
    {15, "L", "ist Current Topics", MenuChoice::List},
    {17, "R", "eturn To BBS...", MenuChoice::Return},
};
constexpr int kMenuColumn = 30;
constexpr const char* kMainMenuName = "Main menu";

void DrawMenuBackground(PollApp& app) {
  app.door.DoorCls();
  ShowScreenFile(app, "main.dat");
}

void DrawMenuLines(PollApp& app) {
  const ProgramColours& c = app.colours;
  for (const MenuLine& line : kMenuLines) {
    PrintAt(app.door, line.row, kMenuColumn,
            c.AnsiBold + c.AnsiBlue + "(" + c.AnsiBold + c.AnsiCyan + line.key + c.AnsiBold +
                c.AnsiBlue + ")" + c.AnsiBold + c.AnsiCyan + line.rest);
  }
  app.door.DoorPrint(c.AnsiReset);
}

// Reads keys until one of the six menu letters (either case); others are ignored silently.
MenuChoice ReadMenuChoice(PollApp& app) {
  for (;;) {
    const std::string key = UpperCaseAscii(app.door.DoorGetKey());
    for (const MenuLine& line : kMenuLines) {
      if (key == line.key) return line.choice;
    }
  }
}

void RunScreen(PollApp& app, MenuChoice choice) {
  switch (choice) {
    case MenuChoice::Return:
      app.door.DoorExit();
    case MenuChoice::Add:
      app.door.DoorShowing("Adding a topic");
      AddTopic(app);
      break;
    case MenuChoice::Vote:
      app.door.DoorShowing("Voting");
      VoteOnTopic(app);
      break;
    case MenuChoice::Results:
      app.door.DoorShowing("Results");
      ShowResults(app);
      break;
    case MenuChoice::Info:
      app.door.DoorShowing("Program information");
      ShowProgramInfo(app);
      break;
    case MenuChoice::List:
      app.door.DoorShowing("Topic list");
      ListTopics(app);
      break;
  }
  app.door.DoorShowing(kMainMenuName);
}

}  // namespace

void ShowTitleScreens(PollApp& app) {
  const ProgramColours& c = app.colours;
  app.door.DoorShowing("Title screens");
  app.door.DoorCls();
  ShowScreenFile(app, "title.dat");
  if (!app.startUpNotice.empty()) app.door.DoorStatusMessage(app.startUpNotice);
  app.door.DoorPrint(c.AnsiReset);
  app.door.DoorWaitAnyKey();

  app.door.DoorCls();
  ShowScreenFile(app, "title2.dat");
  PrintAt(app.door, 11, 34, c.AnsiHiGreen + app.TitleName);
  PrintAt(app.door, 13, 32, c.AnsiHiGreen + app.TitleLine);
  app.door.DoorWaitAnyKey();
}

void MainMenu(PollApp& app) {
  ShowTitleScreens(app);
  app.door.DoorShowing(kMainMenuName);
  app.door.ClearLocalScreen();
  for (;;) {
    DrawMenuBackground(app);
    MenuChoice choice = MenuChoice::Return;
    do {
      DrawMenuLines(app);
      choice = ReadMenuChoice(app);
      RunScreen(app, choice);
      // The results screen uses the whole screen, so the menu is drawn again from its
      // background; every other screen used only the work area.
      if (choice != MenuChoice::Results) ClearWorkArea(app);
    } while (choice != MenuChoice::Results);
  }
}

}  // namespace pollwright
