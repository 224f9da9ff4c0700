# Applies VX3_SANITIZE to every target of the build.
if(VX3_SANITIZE)
  add_compile_options(-fsanitize=${VX3_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VX3_SANITIZE})
endif()
