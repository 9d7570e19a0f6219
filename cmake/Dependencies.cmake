# Every dependency comes from the system (Debian packages installed by scripts/setup).

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# The desktop audio device routes ALSA's own error lines to the log.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
# Gallery pictures decode row by row, scaled down as they go (platform/gallery).
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# The assets can come from one zip archive, as a phone's package carries them (platform/assets).
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

# The JDK whose javac is on the PATH, unless JAVA_HOME says otherwise, so that the JNI headers, the
# JVM the host tests embed and the compiler of their Java classes come from one JDK.
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    find_program(MOTO_JAVAC_PROGRAM javac)
    if(MOTO_JAVAC_PROGRAM)
        file(REAL_PATH "${MOTO_JAVAC_PROGRAM}" _moto_javac)
        cmake_path(GET _moto_javac PARENT_PATH _moto_java_bin)
        cmake_path(GET _moto_java_bin PARENT_PATH JAVA_HOME)
    endif()
endif()
if(CMAKE_CROSSCOMPILING)
    # A cross build embeds no Java VM (the host tests are not among its programs): the JNI host only
    # needs jni.h and jni_md.h, which are the same for every Linux processor, so this machine's JDK
    # gives them.
    find_path(MOTO_JNI_INCLUDE_DIR jni.h HINTS ${JAVA_HOME}/include $ENV{JAVA_HOME}/include
        NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    add_library(JNI::JNI INTERFACE IMPORTED)
    target_include_directories(JNI::JNI INTERFACE ${MOTO_JNI_INCLUDE_DIR} ${MOTO_JNI_INCLUDE_DIR}/linux)
else()
    find_package(JNI REQUIRED COMPONENTS JVM)
endif()
if(MOTO_BUILD_TESTS AND (NOT MOTO_TEST_FOLDERS OR host IN_LIST MOTO_TEST_FOLDERS))
    find_package(Java 11 REQUIRED COMPONENTS Development)
    include(UseJava)
endif()

if(MOTO_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    # The location lookup's tests run a real TLS server with certificates they make.
    if(NOT MOTO_TEST_FOLDERS OR net IN_LIST MOTO_TEST_FOLDERS)
        pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
        find_package(OpenSSL REQUIRED)
    endif()
endif()
if(MOTO_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
