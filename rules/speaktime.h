#pragma once

#include <QString>
#include <array>

// The spoken clock's playlist: slots of sound file paths, and the next slot to play. SpeakTime and
// PlayReminderSound fill slots 0 to 6 only, so the slot after the last filled one is always empty.
inline std::array<QString, 31> sound_list;
inline int sound_pos = 0;

// Fills the playlist with the current time (opening, part of the day, hour, minutes) and plays slot 0.
void SpeakTime();
// Plays slot sound_pos when it holds a file, advances and leaves a short gap; does nothing at an empty slot.
void PlayNextSound();
// Plays the reminder chime as a playlist of one, dropping the rest of a running announcement.
void PlayReminderSound();
// The counter's timer calls PlayNextSound only while this is true.
bool SoundPlayerStopped();

// The file names (without folder) of the announcement for a time of day, in playing order.
QStringList TimeAnnouncement(int hour, int minute);
