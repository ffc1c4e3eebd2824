// The session tables this application hands the door kit: every message, prompt and caller
// detail (DoorText) and every timing, row, colour and switch (DoorSettings).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/shared/caller_fields.h"
#include "doorkit/program_colours.h"
#include "doorkit/session_tables.h"

namespace pollwright {

// The product name on the status row, the information screen and the start-up banner.
inline constexpr std::string_view kProductName = "Pollwright";

// Status rows: bright cyan on blue.
inline constexpr int kStatusForeground = 11;
inline constexpr int kStatusBackground = 1;

// Composes entries 1 to 37; `centre` is the kit's centring of a text on an 80-column line
// (its plain form, since no session runs yet). `caller.UserName` must be capitalised.
DoorText ComposeDoorText(const ProgramColours& colours, const CallerFields& caller,
                         const std::function<std::string(std::string_view)>& centre);

// Entries 1 to 18.
DoorSettings ComposeDoorSettings();

}  // namespace pollwright
