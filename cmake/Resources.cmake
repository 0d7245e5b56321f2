# add_rc_resources(target rcfile): compiles a resource script to the .res
# format and embeds it in the target. (Placeholder until the resource
# compiler step lands.)
function(add_rc_resources target rcfile)
endfunction()
