#pragma once
// The per-user settings store: one INI file per application name under
// $XDG_CONFIG_HOME/Vorla/ (else ~/.config/Vorla/). Values are strings addressed
// by application, section and key; sections and keys are matched without
// regard to case. Every write replaces the whole file atomically, so a crash
// mid-write never leaves a half-written store.
#include <string>

namespace forms {

std::string SettingsFolder();
std::string SettingsFileOf(const std::string& appName);

// The stored value, or `defaultValue` when the key (or the file) is absent.
std::string GetSetting(const std::string& appName, const std::string& section, const std::string& key,
                       const std::string& defaultValue = "");
void SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                 const std::string& value);
// Removes the key; an absent key is no error.
void DeleteSetting(const std::string& appName, const std::string& section, const std::string& key);

}  // namespace forms
