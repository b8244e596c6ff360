#ifndef TALVERO_SERVICES_SETTINGS_PROFILE_MERGE_H
#define TALVERO_SERVICES_SETTINGS_PROFILE_MERGE_H

// Several copies of the program may run at once, each reading the one
// settings profile at start-up and writing it at exit. A copy whose user
// changed nothing must not put the values it started with back over the
// choices another copy wrote meanwhile: each copy writes only the options
// its user changed since it last read or wrote the profile, over what the
// file holds when it writes.

#include <cstdint>

#include "services/settings/global_options.h"
#include "services/settings/settings_profile.h"

// Everything a profile holds, as one value with its own lists.
struct ProfileState {
  ProfileState() : options(), lists(), core() { options.Lists = &lists; }
  ProfileState(const ProfileState&) = delete;
  ProfileState& operator=(const ProfileState&) = delete;

  COptions options;  // its Lists is &lists
  ProfileLists lists;
  ProfileCoreOptions core;
};

// Copies options (with their lists) and core into state.
void CaptureProfileState(const COptions& options, const ProfileCoreOptions& core, ProfileState& state);

// Copies into theirs each option, window placement and list that mine holds
// other than base; returns how many there were. Texts compare up to their
// end, lists as wholes.
int MergeChangedOptions(const ProfileState& base, const ProfileState& mine, ProfileState& theirs);

// Writes mine to the profile at path as the exit does: with a base, and a
// file there that reads without error, only what mine changed since base
// goes over the file's contents, and nothing is written when mine changed
// nothing; otherwise mine is written whole. 0, or the writer's error code.
uint8_t WriteChangedProfile(const char* path, const ProfileState* base, const ProfileState& mine);

#endif
