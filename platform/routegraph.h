#pragma once

#include <QByteArray>
#include <QHash>

#include <vector>

class DesignerComponent;
class QGraphicsScene;

// The components of a scene as numbered vertices with their neighbour lists, built in one
// pass over the connections in ascending id, and the depth-first search that finds routes
// on them. Finding the connections of each component through the scene's spatial index
// instead made most of the cost of a large network: the index strokes every connection
// segment near the component, and all of them meet a hub.
class RouteGraph
{
public:
    explicit RouteGraph(QGraphicsScene *scene);

    // The vertex of a component, numbered on first use.
    int indexOf(DesignerComponent *component);
    // -1 for a component that no connection reaches and that was never numbered.
    int find(DesignerComponent *component) const { return index.value(component, -1); }

    size_t size() const { return vertices.size(); }
    DesignerComponent *item(int v) const { return vertices[size_t(v)].item; }
    bool isLink(int v) const { return vertices[size_t(v)].link; }

    // The attribute text of a component's name.
    const QByteArray &name(int v) const { return vertices[size_t(v)].name; }

    // Depth-first search from start that never clears its marks: a vertex already marked in
    // visited is not entered again, so each grid node is reached once, through the first path
    // that leads to it. Grid nodes end a path and are not entered. The visitor hears of it:
    //   enter(v)      the search goes on through v, which now ends the path from start;
    //   leave(v)      the search is back from v;
    //   found(node)   a grid node reached through the path entered so far.
    // The order is that of the neighbour lists; the path of each grid node is the first one
    // that an exhaustive search of the simple paths in the same order would list for it, and
    // the grid nodes come in the order of those first paths. visited must have size()
    // entries; on return it marks every vertex reached. Time and memory are linear in the
    // vertices and connections.
    template<typename Visitor>
    void search(int start, std::vector<char> &visited, Visitor &visitor) const
    {
        struct Frame {
            int vertex;
            size_t next;
        };
        std::vector<Frame> stack{{start, 0}};
        visited[size_t(start)] = 1;
        while (!stack.empty()) {
            Frame &frame = stack.back();
            const std::vector<int> &next = vertices[size_t(frame.vertex)].next;
            if (frame.next == next.size()) {
                if (stack.size() > 1)
                    visitor.leave(frame.vertex);
                stack.pop_back();
                continue;
            }
            const int x = next[frame.next++];
            if (visited[size_t(x)])
                continue;
            visited[size_t(x)] = 1;
            if (vertices[size_t(x)].gridNode) {
                visitor.found(x);
                continue;
            }
            visitor.enter(x);
            stack.push_back({x, 0});
        }
    }

    // What a connection adds to the neighbours of the component at one of its ends: the
    // source when that is another component, otherwise the destination when that is another
    // component, otherwise nothing.
    static DesignerComponent *otherEnd(DesignerComponent *source, DesignerComponent *destination,
                                       const DesignerComponent *component);

private:
    struct Vertex {
        DesignerComponent *item = nullptr;
        bool gridNode = false;
        bool link = false;
        QByteArray name;
        std::vector<int> next;
    };

    std::vector<Vertex> vertices;
    QHash<DesignerComponent *, int> index;
};
