# The version the code shows (top bar, kalvo-combine --version) comes from
# the project version, like the package's and the manual pages'.
target_compile_definitions(kalvo_core PUBLIC
  KALVO_VERSION="${PROJECT_VERSION}"
  KALVO_VERSION_SHORT="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
