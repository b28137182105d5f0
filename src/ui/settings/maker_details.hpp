// The maker's lines of the About page: developer, web address, contact
// address, credit line and rights line. The build supplies them (CMake
// cache options KALVO_MAKER_*); a build without them shows the values below,
// which name the project and nobody else. An empty value leaves its line out.
#pragma once

#ifndef KALVO_MAKER_DEVELOPER
#define KALVO_MAKER_DEVELOPER "Kalvo 개발팀"
#endif
#ifndef KALVO_MAKER_WEB_ADDRESS
#define KALVO_MAKER_WEB_ADDRESS ""
#endif
#ifndef KALVO_MAKER_CONTACT
#define KALVO_MAKER_CONTACT ""
#endif
#ifndef KALVO_MAKER_CREDIT
#define KALVO_MAKER_CREDIT "C++ · Dear ImGui · SDL2로 제작"
#endif
#ifndef KALVO_MAKER_RIGHTS
#define KALVO_MAKER_RIGHTS "© Kalvo 개발팀. All rights reserved."
#endif
