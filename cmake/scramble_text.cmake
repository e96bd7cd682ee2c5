# zelvo_scramble_text(text out_var): the text's UTF-8 bytes, each XORed with
# (0x5B + 7 * position) & 0xFF, as a C initializer list ending in a comma, so
# that the text does not stand in the program file as it is.
function(zelvo_scramble_text text out_var)
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" hex_length)
  set(bytes "")
  set(position 0)
  set(offset 0)
  while(offset LESS hex_length)
    string(SUBSTRING "${hex}" ${offset} 2 pair)
    math(EXPR byte "(0x${pair} ^ ((0x5B + 7 * ${position}) & 0xFF))" OUTPUT_FORMAT HEXADECIMAL)
    string(APPEND bytes "${byte},")
    math(EXPR position "${position} + 1")
    math(EXPR offset "${offset} + 2")
  endwhile()
  set(${out_var} "${bytes}" PARENT_SCOPE)
endfunction()
