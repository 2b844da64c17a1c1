// Today's date in the user's time zone, as the names of saved pictures use it.
#pragma once

namespace platform {

struct LocalDate {
    int year = 1970; // e.g. 2024
    int month = 1;   // 1..12
    int day = 1;     // 1..31
};

LocalDate localDate();

} // namespace platform
