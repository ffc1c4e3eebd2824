// The topic list behind the menu key L: the paged listing in the work area, then a key.
#include "app/screens/poll_screens.h"
#include "app/screens/screen_steps.h"
#include "app/screens/topic_listing.h"
#include "app/screens/work_area.h"

namespace pollwright {

void ListTopics(PollApp& app) {
  ClearWorkArea(app);
  TopicListingOutcome listing = TopicListing(app, ListingVariant::List);
  switch (listing.result) {
    case ListingResult::Stopped:
    case ListingResult::Empty:
    case ListingResult::Failed:
      return;  // the outcome closes the file as it goes
    case ListingResult::Listed:
      break;
  }
  listing.file->Close();
  PrintAt(app.door, 18, 33, app.colours.AnsiHiMagenta + "Press a key...");
  app.door.DoorWaitAnyKey();
}

}  // namespace pollwright
