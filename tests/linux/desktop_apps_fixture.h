#pragma once

#include <filesystem>

namespace zibble {

// A private applications folder for the tests of installed apps. GIO reads XDG_DATA_HOME and XDG_DATA_DIRS
// once per process, so the folder and its desktop files are made, and the variables pointed at it, before
// any test runs; the folder is removed when the program ends. Apps in it:
//   org.example.Notes     "Notes", StartupWMClass notes-window
//   org.example.Plain     "Plain Editor", no StartupWMClass
//   kde-legacy            "Legacy", the file kde/legacy.desktop
//   org.example.Launcher  "Launcher", its command creates launchedMarker()
//   broken                a desktop file marked Hidden (a removed app: not installed)
const std::filesystem::path& fixtureApplications();
// Created by launching org.example.Launcher.
std::filesystem::path launchedMarker();

}  // namespace zibble
