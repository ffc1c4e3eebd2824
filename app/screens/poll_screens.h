// The screens behind the main menu's choices, each run to completion and returning to the
// menu, and the two title screens shown once before it.
#pragma once

#include "app/screens/poll_app.h"

namespace pollwright {

// "title.dat", a key, "title2.dat" with the sysop's name and line, a key.
void ShowTitleScreens(PollApp& app);
// Menu key I: what the program offers, then a key.
void ShowProgramInfo(PollApp& app);
// Menu key A: a new topic with one to six choices, appended to the topic file once confirmed.
void AddTopic(PollApp& app);
// Menu key L: the paged list of topics.
void ListTopics(PollApp& app);
// Menu key V: one vote per caller and topic, appended to the topic's vote file.
void VoteOnTopic(PollApp& app);
// Menu key S: one topic with each choice's share of the votes and the number of voters.
void ShowResults(PollApp& app);

}  // namespace pollwright
