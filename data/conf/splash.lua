-- The splash screen shown while the program starts, before the loading screen. Each node is one
-- full-screen picture shown for its seconds: it fades in from black over the first half second and
-- out to black over the last, so a node of one second is at full brightness for an instant. The
-- splash takes no input and every start waits for it, so it is kept to a single short node.
-- Pictures: "splash1" (the makers) and "splash2" (the title's backdrop) are read from fsdata/, every
-- file of texture/splash/ by its name ("splash_title", the title's lettering). Places are on a
-- screen of 800 x 600, x to the right and y upwards from the bottom left corner. To show the makers
-- first, add before the title: w:AddNode(1.0):AddImage("splash1", 0, 0, 800, 600)

function FillSplash(w)
    w:SetBackColor(0, 0, 0)
    local title = w:AddNode(1.0)
    title:AddImage("splash2", 0, 0, 800, 600)
    title:AddImage("splash_title", 0, 360, 800, 200)
    return 1
end
