/*
 * Compile-time maximum character counts for text inputs, grouped by the kind of stored record:
 * address, calendar, email, event, filter, person and tag fields, plus a few shared values such as
 * comments and locations. They are plain constants with no behaviour. Being constexpr, they can be
 * used wherever a compile-time int is needed.
 */
#pragma once

namespace brelvo {

// The most characters each kind of stored value may hold, for the inputs that edit it.
struct TextFieldCharacterLimits {
    // The address parts differ: street and country allow 4096, city and state or province allow
    // 1000, and the postal code allows only 50.
    static constexpr int ADDRESS_CITY = 1000;
    static constexpr int ADDRESS_COUNTRY = 4096;
    static constexpr int ADDRESS_STATE_PROVINCE = 1000;
    static constexpr int ADDRESS_STREET = 4096;
    static constexpr int ADDRESS_ZIP_POSTAL = 50;
    // Calendar alias, group name, original name and user name share 255; the description and
    // password allow 1000.
    static constexpr int CALENDAR_ALIAS = 255;
    static constexpr int CALENDAR_DESCRIPTION = 1000;
    static constexpr int CALENDAR_GROUP_NAME = 255;
    static constexpr int CALENDAR_ORIGINAL_CALENDAR_NAME = 255;
    static constexpr int CALENDAR_PASSWORD = 1000;
    static constexpr int CALENDAR_URL = 4159;
    static constexpr int CALENDAR_USER_NAME = 255;
    // COMMENT and CONFIGURATION_VALUE share 32672, the largest limit in this set.
    static constexpr int COMMENT = 32672;
    static constexpr int CONFIGURATION_VALUE = 32672;
    static constexpr int EMAIL_ADDRESS = 4096;
    static constexpr int EMAIL_NAME = 1000;
    static constexpr int EVENT_DUSKANE_URL = 32672;
    static constexpr int EVENT_CONTENT = 255;
    static constexpr int EVENT_DESCRIPTION = 32672;
    // The texts before and after an event's time are the shortest fields here, at 25 characters
    // each.
    static constexpr int EVENT_POST_TIME_DESCRIPTION = 25;
    static constexpr int EVENT_PREVIEW_URL = 32672;
    static constexpr int EVENT_PRE_TIME_DESCRIPTION = 25;
    static constexpr int EVENT_SUMMARY = 32672;
    static constexpr int FILTER_NAME = 255;
    static constexpr int FILTER_TERM = 255;
    static constexpr int LOCATION = 1000;
    // Nearly every person field allows 32672; PERSON_MANAGER is the exception at 4096.
    static constexpr int PERSON_ASSISTANT = 32672;
    static constexpr int PERSON_COMMON_NAME = 32672;
    static constexpr int PERSON_COMPANY = 32672;
    static constexpr int PERSON_DEPARTMENT = 32672;
    static constexpr int PERSON_FIRST_NAME = 32672;
    static constexpr int PERSON_JOB_TITLE = 32672;
    static constexpr int PERSON_LAST_NAME = 32672;
    static constexpr int PERSON_MANAGER = 4096;
    static constexpr int PERSON_MIDDLE_NAME = 32672;
    static constexpr int PERSON_NOTES = 32672;
    static constexpr int PERSON_OFFICE = 32672;
    static constexpr int PERSON_PROFESSION = 32672;
    static constexpr int PERSON_SPOUSE = 32672;
    static constexpr int PERSON_SUFFIX = 32672;
    static constexpr int PERSON_TITLE = 32672;
    static constexpr int PERSON_WEBSITE = 32672;
    static constexpr int PHONE_NUMBER = 1000;
    static constexpr int TAG_TERM = 255;
};

} // namespace brelvo
