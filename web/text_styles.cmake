# The text styles (face:size:palette|truecolor) that toys.json lists, for the
# glyph tables of the web build and the glyph parity test.

# The styles of the toy at `index` in the parsed toys.json `json`.
function(toy_text_styles json index out)
  set(styles)
  string(JSON count LENGTH "${json}" toys ${index} text)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON face GET "${json}" toys ${index} text ${i} face)
      string(JSON size GET "${json}" toys ${index} text ${i} size)
      string(JSON colour GET "${json}" toys ${index} text ${i} colour)
      if(colour STREQUAL "palette")
        list(APPEND styles "${face}:${size}:palette")
      else()
        list(APPEND styles "${face}:${size}:truecolor")
      endif()
    endforeach()
  endif()
  set(${out} ${styles} PARENT_SCOPE)
endfunction()

# What the glyph parity test draws: every toy's styles, and the anti-aliased
# glyphs of true-colour windows too, though no toy writes text in one yet.
function(parity_text_styles json out)
  set(styles)
  string(JSON toy_count LENGTH "${json}" toys)
  math(EXPR last "${toy_count} - 1")
  foreach(index RANGE ${last})
    toy_text_styles("${json}" ${index} toy_styles)
    list(APPEND styles ${toy_styles})
  endforeach()
  list(APPEND styles sans:2:truecolor mono:1:truecolor)
  list(REMOVE_DUPLICATES styles)
  set(${out} ${styles} PARENT_SCOPE)
endfunction()
