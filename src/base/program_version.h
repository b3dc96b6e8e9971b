#pragma once
// The program's version: the VERSION of project() in CMakeLists.txt, which the build hands
// every source as QUILLMARK_VERSION. `--version` and the banner both say it.
#ifndef QUILLMARK_VERSION
#error "QUILLMARK_VERSION is set by the build from the project's VERSION"
#endif
